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
# framework's headers are parsed once per batch, not once per file), with
# line tables only for debug information, which is what failure locations and
# sanitizer stack traces need, and unoptimised: the code under test lives in
# the libraries, which keep the build type's optimisation, and optimising the
# test bodies' expanded assertions costs more than half their compile time.
# Full debug information for stepping through a test:
# -DTRESMONT_TEST_DEBUG_INFO=-g.
function(tresmont_fast_test_build target)
  if(TRESMONT_UNITY_TESTS)
    set_target_properties(${target} PROPERTIES
      UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${TRESMONT_UNITY_BATCH_SIZE})
  endif()
  if(TRESMONT_TEST_DEBUG_INFO)
    target_compile_options(${target} PRIVATE
      $<$<CONFIG:Debug,RelWithDebInfo>:${TRESMONT_TEST_DEBUG_INFO}>)
  endif()
  if(TRESMONT_TEST_OPTIMIZE)
    target_compile_options(${target} PRIVATE ${TRESMONT_TEST_OPTIMIZE})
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

# A library compiles in batches of files as well, each batch within one
# folder (a subsystem), so that the helpers of one subsystem's files only
# ever meet those of the same subsystem: a file added to one folder cannot
# break another's batches. Helpers in unnamed namespaces therefore need
# names of their own within a folder. -DTRESMONT_UNITY_LIBS=OFF compiles
# every file alone.
function(tresmont_batch_by_folder target)
  if(NOT TRESMONT_UNITY_LIBS)
    return()
  endif()
  get_target_property(sources ${target} SOURCES)
  get_target_property(source_dir ${target} SOURCE_DIR)
  set(counts)
  foreach(src ${sources})
    if(NOT src MATCHES "\\.cpp$")
      continue()
    endif()
    get_filename_component(path ${src} ABSOLUTE BASE_DIR ${source_dir})
    get_filename_component(folder ${path} DIRECTORY)
    file(RELATIVE_PATH folder ${CMAKE_SOURCE_DIR} ${folder})
    string(MAKE_C_IDENTIFIER "${folder}" key)
    if(NOT DEFINED count_${key})
      set(count_${key} 0)
    endif()
    math(EXPR batch "${count_${key}} / ${TRESMONT_UNITY_BATCH_SIZE}")
    math(EXPR count_${key} "${count_${key}} + 1")
    set_source_files_properties(${src} PROPERTIES UNITY_GROUP "${key}_${batch}")
  endforeach()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
endfunction()
