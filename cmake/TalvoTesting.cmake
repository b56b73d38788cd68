# talvo_add_test(<name> SOURCES <files...> LIBS <targets...>)
#
# One GoogleTest executable per library test folder; each test case becomes
# a ctest entry.  Tests run offscreen and never touch the user's home: the
# test main points the XDG folders, HOME and TMPDIR into the build tree
# before anything else runs (also when a test binary is started by hand).
include(GoogleTest)

set(TALVO_TEST_HOME ${CMAKE_BINARY_DIR}/testhome)
file(MAKE_DIRECTORY ${TALVO_TEST_HOME}/config ${TALVO_TEST_HOME}/data
     ${TALVO_TEST_HOME}/cache ${TALVO_TEST_HOME}/runtime ${TALVO_TEST_HOME}/tmp)
file(CHMOD ${TALVO_TEST_HOME}/runtime DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
add_library(talvo_test_main STATIC ${CMAKE_SOURCE_DIR}/cmake/TestMain.cpp)
target_link_libraries(talvo_test_main PUBLIC GTest::gtest GTest::gmock Qt6::Widgets)
# The paths reach the main through a generated header, not compile
# definitions, so the precompiled header is built with the same flags as
# every test that reuses it.
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/generated/TalvoTestPaths.h CONTENT
    "#pragma once\n#define TALVO_TEST_HOME \"${TALVO_TEST_HOME}\"\n#define TALVO_SOURCE_DIR \"${CMAKE_SOURCE_DIR}\"\n")
target_include_directories(talvo_test_main PRIVATE ${CMAKE_BINARY_DIR}/generated)
target_precompile_headers(talvo_test_main PUBLIC
    <gtest/gtest.h> <gmock/gmock.h> <string> <vector> <memory> <cmath>)

# Qt's test library gives its users the absolute folders of their sources
# and build as definitions, which no test reads; without them the tests'
# objects are the same in every checkout, and ccache shares them.
add_library(talvo_qt_test INTERFACE)
target_link_libraries(talvo_qt_test INTERFACE $<LINK_ONLY:Qt6::Test> Qt6::Core)
target_include_directories(talvo_qt_test SYSTEM INTERFACE
    $<TARGET_PROPERTY:Qt6::Test,INTERFACE_INCLUDE_DIRECTORIES>)
target_compile_definitions(talvo_qt_test INTERFACE QT_TESTLIB_LIB)

function(talvo_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  list(TRANSFORM T_LIBS REPLACE "^Qt6::Test$" talvo_qt_test)
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE talvo_test_main ${T_LIBS})
  target_precompile_headers(${name} REUSE_FROM talvo_test_main)
  gtest_discover_tests(${name}
      DISCOVERY_TIMEOUT 60
      DISCOVERY_MODE PRE_TEST
      PROPERTIES TIMEOUT 300)
endfunction()
