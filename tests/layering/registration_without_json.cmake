# Fails when the headers a component's source includes to register its fields pull in the whole
# JSON library: the reading of JSON belongs to engine/content, and every registering file would
# compile it again. Run as:
#   cmake -DSOURCE_DIR=<repo> -DCXX=<compiler> "-DINCLUDES=<dir;dir>" -P registration_without_json.cmake
set(args -std=c++20 -x c++ -M -MG)
foreach(dir IN LISTS INCLUDES)
  list(APPEND args -isystem "${dir}")
endforeach()
set(offenders "")
foreach(header engine/core/type_registry.h engine/core/field_traits.h)
  execute_process(COMMAND ${CXX} ${args} ${SOURCE_DIR}/${header}
                  OUTPUT_VARIABLE deps ERROR_VARIABLE err RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "cannot list the includes of ${header}:\n${err}")
  endif()
  if(deps MATCHES "nlohmann/json\\.hpp")
    string(APPEND offenders "  ${header}\n")
  endif()
endforeach()
if(offenders)
  message(FATAL_ERROR "these headers include <nlohmann/json.hpp> (directly or through others):\n${offenders}")
endif()
message(STATUS "the registration headers compile without the JSON library")
