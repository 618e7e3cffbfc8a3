# Included by the folders that compile resource scripts (they join the build before this one).
include_guard(GLOBAL)

# vistelle_resources(<target> SCRIPT <script> OUTPUT <library file>)
# Compiles a resource script with vstrc whenever it, a header it includes or an image it names
# changes, as part of the normal build.
function(vistelle_resources target)
  cmake_parse_arguments(ARG "" "SCRIPT;OUTPUT" "" ${ARGN})
  get_filename_component(name ${ARG_OUTPUT} NAME)
  get_filename_component(folder ${ARG_OUTPUT} DIRECTORY)
  set(depfile ${CMAKE_CURRENT_BINARY_DIR}/${name}.d)
  add_custom_command(
    OUTPUT ${ARG_OUTPUT}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
    COMMAND vstrc -I ${PROJECT_SOURCE_DIR} -d ${depfile} -o ${ARG_OUTPUT} ${ARG_SCRIPT}
    MAIN_DEPENDENCY ${ARG_SCRIPT}
    DEPENDS vstrc
    DEPFILE ${depfile}
    COMMENT "Compiling resources ${name}"
    VERBATIM)
  add_custom_target(${target} ALL DEPENDS ${ARG_OUTPUT})
endfunction()
