// FIXME: the definitions moved to tests/support/archivebytes.cpp, in the test support library
// that every test program links. This file stays empty until the test lists that still name it
// (app, animation, objects) drop it.
