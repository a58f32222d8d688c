# Source lists are globbed per folder so that a new file needs no edit here.
function(tresmont_glob_sources out)
  set(result)
  foreach(dir ${ARGN})
    file(GLOB found CONFIGURE_DEPENDS ${dir}/*.cpp)
    list(APPEND result ${found})
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# Test programs compile in batches of files (a unity build: the test
# framework's headers are parsed once per batch, not once per file) and with
# line tables only for debug information, which is what failure locations and
# sanitizer stack traces need; both halve their compile time. Full debug
# information for stepping through a test: -DTRESMONT_TEST_DEBUG_INFO=-g.
function(tresmont_fast_test_build target)
  if(TRESMONT_UNITY_TESTS)
    set_target_properties(${target} PROPERTIES
      UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${TRESMONT_UNITY_BATCH_SIZE})
  endif()
  if(TRESMONT_TEST_DEBUG_INFO)
    target_compile_options(${target} PRIVATE
      $<$<CONFIG:Debug,RelWithDebInfo>:${TRESMONT_TEST_DEBUG_INFO}>)
  endif()
endfunction()

# One GoogleTest executable per test folder: tests/core/app -> test_core_app.
function(tresmont_add_test_folder dir)
  file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT sources)
    return()
  endif()
  file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR}/tests ${dir})
  string(REPLACE "/" "_" name "test_${rel}")
  add_executable(${name} ${sources})
  # GUI tests share one main that creates the QApplication.
  if(rel MATCHES "^gui")
    target_link_libraries(${name} PRIVATE ${ARGN} tresmont_gui_test_main GTest::gtest GTest::gmock)
  else()
    target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gmock GTest::gtest_main)
  endif()
  tresmont_fast_test_build(${name})
  target_compile_definitions(${name} PRIVATE
    TRESMONT_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    TRESMONT_PROGRAM_DIR="${TRESMONT_PROGRAM_DIR}"
    TRESMONT_TEST_DATA_DIR="${CMAKE_SOURCE_DIR}/tests/data"
    TRESMONT_CORPUS_DIR="${CMAKE_SOURCE_DIR}/../shared/corpus")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()
