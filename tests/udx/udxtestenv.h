// The environment the pipeline tests start the library in: a private configuration folder found
// through a private registry store, and the product's resource library.
#pragma once

// Sets the environment up once per process (the tests and the benchmarks share it); false when
// the configuration or the resource library cannot be had.
bool UdxTestEnvironment();
