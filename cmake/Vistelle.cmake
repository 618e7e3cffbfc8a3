# Helpers shared by every folder's CMakeLists.txt.

set(VISTELLE_WARNINGS -Wall -Wextra -Werror)

# vistelle_library(<target> SOURCES <files...> [DEPENDS <targets...>])
# A static library of our own code, with the project root on its include path.
function(vistelle_library target)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  add_library(${target} STATIC ${ARG_SOURCES})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_options(${target} PRIVATE ${VISTELLE_WARNINGS})
  if(ARG_DEPENDS)
    target_link_libraries(${target} PUBLIC ${ARG_DEPENDS})
  endif()
endfunction()

# vistelle_test(<target> SOURCES <files...> DEPENDS <targets...> [TIMEOUT <seconds>])
# One GoogleTest executable per library, registered with CTest as one test. Tests find their
# fixtures through VISTELLE_TEST_DATA (the tests/ folder) and write into VISTELLE_TEST_TMP.
# Every test program links the shared test support of tests/support.
function(vistelle_test target)
  cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;DEPENDS" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 600)
  endif()
  add_executable(${target} ${ARG_SOURCES})
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  # The test build compiles test sources unoptimised: the code under test lives in the
  # libraries, which keep their optimisation, while the test framework's macros make the test
  # sources two thirds of a clean build's compiling, and unoptimised they compile in a third
  # less time (in half with the sanitizers).
  target_compile_options(${target} PRIVATE ${VISTELLE_WARNINGS} $<$<CONFIG:Test>:-O0>)
  target_link_libraries(${target} PRIVATE ${ARG_DEPENDS} vst_test_support GTest::gtest GTest::gmock)
  target_compile_definitions(${target} PRIVATE
    VISTELLE_TEST_DATA="${PROJECT_SOURCE_DIR}/tests"
    VISTELLE_BIN_DIR="${VISTELLE_BIN_DIR}")
  add_test(NAME ${target} COMMAND ${target})
  # A test that waits for input it never gets (a message box nobody answers) fails after ten
  # minutes instead of holding the whole run; the programs that drive the whole application
  # through hundreds of cases take a longer limit, which a small or busy machine needs.
  set(environment "VISTELLE_TEST_TMP=${CMAKE_BINARY_DIR}/testtmp/${target}" VISTELLE_DISPLAY=headless
      ${VISTELLE_SANITIZER_ENV})
  set_tests_properties(${target} PROPERTIES ENVIRONMENT "${environment}" TIMEOUT ${ARG_TIMEOUT})
endfunction()

# vistelle_link_every_stored_class(<target>)
# An archive may name any stored class: the libraries that define them are linked whole, so
# that every class registers itself even when nothing else refers to it (a sound frame is
# reached only through a presentation that holds one).
function(vistelle_link_every_stored_class target)
  set(archives)
  foreach(library vst_animation vst_document vst_fills vst_graphics vst_objects)
    list(APPEND archives $<TARGET_FILE:${library}>)
  endforeach()
  target_link_options(${target} PRIVATE
    "LINKER:--whole-archive" ${archives} "LINKER:--no-whole-archive")
endfunction()

# vistelle_test_language_modules(<test>): the spelling and thesaurus modules beside the test
# program (in its modules folder), where the program looks for them.
function(vistelle_test_language_modules target)
  add_dependencies(${target} vst_tsltpr60 vst_tsltre60)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/tests/modules
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${VISTELLE_BIN_DIR}/modules/tsltpr60.so
            ${VISTELLE_BIN_DIR}/modules/tsltre60.so ${CMAKE_BINARY_DIR}/tests/modules/)
endfunction()

# vistelle_export_platform(<executable>): object servers are modules that run in the program and
# call its platform, so the program exports the platform's libraries whole.
function(vistelle_export_platform target)
  set(archives)
  foreach(library vst_platform_system vst_platform_gdi vst_platform_window vst_platform_ole)
    list(APPEND archives $<TARGET_FILE:${library}>)
  endforeach()
  set_target_properties(${target} PROPERTIES ENABLE_EXPORTS ON)
  target_link_options(${target} PRIVATE
    "LINKER:--whole-archive" ${archives} "LINKER:--no-whole-archive")
endfunction()

# vistelle_test_object_server(<test>): the tests' object server in the test program's modules
# folder, and the program's platform exported for it.
function(vistelle_test_object_server target)
  add_dependencies(${target} vst_testobjsrv)
  vistelle_export_platform(${target})
endfunction()
