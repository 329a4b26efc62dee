# The heavy headers nearly every file includes are compiled once and reused: one
# precompiled header for the libraries and executables (built with boxfire_core), one
# with GoogleTest added for the test programs.
set(BOXFIRE_PCH_HEADERS
  <functional> <memory> <string> <string_view> <unordered_map> <vector>
  <spdlog/spdlog.h> "${PROJECT_SOURCE_DIR}/src/platform/core/Math.h")

function(boxfire_use_pch target)
  if(target STREQUAL "boxfire_core")
    target_precompile_headers(boxfire_core PRIVATE ${BOXFIRE_PCH_HEADERS})
  else()
    target_precompile_headers(${target} REUSE_FROM boxfire_core)
  endif()
endfunction()

# One static library per source folder, named boxfire_<name>; its sources are every
# .cpp in the folder. Headers are included from src/ ("platform/core/Engine.h").
function(boxfire_module name)
  cmake_parse_arguments(M "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    # A folder not written yet: nothing to compile, but others may already link it.
    add_library(boxfire_${name} INTERFACE)
    target_include_directories(boxfire_${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(boxfire_${name} INTERFACE ${M_DEPS})
    return()
  endif()
  add_library(boxfire_${name} STATIC ${sources})
  target_include_directories(boxfire_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(boxfire_${name} PUBLIC ${M_DEPS})
  boxfire_use_pch(boxfire_${name})
endfunction()

# The test programs' precompiled header lives on a target of its own, so that it does
# not depend on which test folder comes first.
function(boxfire_test_pch)
  if(TARGET boxfire_test_pch)
    return()
  endif()
  file(WRITE ${PROJECT_BINARY_DIR}/boxfire_test_pch.cpp "")
  add_library(boxfire_test_pch OBJECT ${PROJECT_BINARY_DIR}/boxfire_test_pch.cpp)
  target_link_libraries(boxfire_test_pch PRIVATE boxfire_core GTest::gtest GTest::gmock)
  target_precompile_headers(boxfire_test_pch PRIVATE ${BOXFIRE_PCH_HEADERS} <gtest/gtest.h>)
endfunction()

# One GoogleTest executable per test folder, test_<name>, from every .cpp in it.
# OPENS_GL marks tests that create an OpenGL context (directly or in a child process).
function(boxfire_test name)
  cmake_parse_arguments(T "OPENS_GL" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  boxfire_test_pch()
  add_executable(test_${name} ${sources})
  target_include_directories(test_${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(test_${name} PRIVATE ${T_DEPS} GTest::gtest_main GTest::gmock)
  target_precompile_headers(test_${name} REUSE_FROM boxfire_test_pch)
  set(properties ENVIRONMENT "BOXFIRE_TEST=1")
  if(BOXFIRE_SANITIZE AND T_OPENS_GL)
    # Mesa's software driver leaks a few allocations at exit from a module it has
    # already unloaded, so LeakSanitizer can neither attribute nor suppress them.
    # Address and undefined-behaviour checks stay on.
    list(APPEND properties ENVIRONMENT_MODIFICATION "ASAN_OPTIONS=set:detect_leaks=0")
  elseif(BOXFIRE_SANITIZE)
    # System libraries that leak at exit whatever their caller does (see the file).
    list(APPEND properties ENVIRONMENT_MODIFICATION
      "LSAN_OPTIONS=set:suppressions=${PROJECT_SOURCE_DIR}/cmake/lsan-suppressions.txt")
  endif()
  gtest_discover_tests(test_${name} DISCOVERY_MODE PRE_TEST PROPERTIES ${properties})
endfunction()
