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
endfunction()

# One GoogleTest executable per test folder, test_<name>, from every .cpp in it.
function(boxfire_test name)
  cmake_parse_arguments(T "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(test_${name} ${sources})
  target_include_directories(test_${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(test_${name} PRIVATE ${T_DEPS} GTest::gtest_main GTest::gmock)
  gtest_discover_tests(test_${name} DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "BOXFIRE_TEST=1")
endfunction()
