# Source lists are globbed per folder so that a new file needs no edit here.
function(tresmont_glob_sources out)
  set(result)
  foreach(dir ${ARGN})
    file(GLOB found CONFIGURE_DEPENDS ${dir}/*.cpp)
    list(APPEND result ${found})
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# One GoogleTest executable per test folder: tests/core/app -> test_core_app.
function(tresmont_add_test_folder dir)
  file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT sources)
    return()
  endif()
  file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR}/tests ${dir})
  string(REPLACE "/" "_" name "test_${rel}")
  # GUI tests bring their own main that creates the QApplication.
  if(rel MATCHES "^gui")
    add_executable(${name} ${sources} ${CMAKE_SOURCE_DIR}/tests/gui/gui_test_main.cpp)
    target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gmock)
  else()
    add_executable(${name} ${sources})
    target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gmock GTest::gtest_main)
  endif()
  target_compile_definitions(${name} PRIVATE
    TRESMONT_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    TRESMONT_PROGRAM_DIR="${TRESMONT_PROGRAM_DIR}"
    TRESMONT_TEST_DATA_DIR="${CMAKE_SOURCE_DIR}/tests/data"
    TRESMONT_CORPUS_DIR="${CMAKE_SOURCE_DIR}/../shared/corpus")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()
