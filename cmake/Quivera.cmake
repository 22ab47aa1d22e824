# Project-wide helpers: warnings, sanitizers, tests and fuzz harnesses.

if(QV_TSAN AND (QV_SANITIZE OR QV_FUZZ))
  message(FATAL_ERROR "QV_TSAN builds alone: ThreadSanitizer does not combine with QV_SANITIZE or QV_FUZZ")
endif()
if(QV_TSAN)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()
if(QV_SANITIZE OR QV_FUZZ)
  set(qv_sanitizer_flags -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_compile_options(${qv_sanitizer_flags})
  add_link_options(-fsanitize=address,undefined)
endif()
if(QV_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "QV_FUZZ needs clang: configure with -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# Warnings are errors on our own code; third-party headers come in as system headers.
# GCC before 12.3 inlines libstdc++'s own string concatenation at -O3 and then warns that the
# copy inside it may overlap (GCC bug 105329), on correct code: in that one case the warning
# stays a warning. Every other configuration and compiler keeps it an error.
function(qv_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 12.3)
    target_compile_options(${target} PRIVATE $<$<CONFIG:Release>:-Wno-error=restrict>)
  endif()
endfunction()

# qv_test(NAME [THREADED] SOURCES ... [LIBS ...]): a GoogleTest program registered with CTest.
# THREADED marks a program whose code runs threads: its tests carry the label "threads", and the
# target threaded_tests builds every such program (the ThreadSanitizer build runs only those).
function(qv_test name)
  if(NOT QV_BUILD_TESTS OR QV_FUZZ)
    return()
  endif()
  cmake_parse_arguments(ARG "THREADED" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES} ${CMAKE_SOURCE_DIR}/cmake/sanitizer_defaults.cpp)
  qv_warnings(${name})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  # Where a test leaves what people look at afterwards, such as screenshots.
  target_compile_definitions(${name} PRIVATE QV_TEST_OUTPUT="${CMAKE_BINARY_DIR}/test-output/${name}")
  if(ARG_THREADED)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 120 PROPERTIES LABELS threads)
    if(NOT TARGET threaded_tests)
      add_custom_target(threaded_tests)
    endif()
    add_dependencies(threaded_tests ${name})
  else()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 120)
  endif()
endfunction()

# qv_fuzzer(NAME SOURCES ... [LIBS ...] [SEEDS dir]): a libFuzzer harness, run by CTest from its
# kept corpus (corpus/NAME beside the calling CMakeLists.txt, or the SEEDS folder when one is
# given) for QV_FUZZ_RUNS executions or QV_FUZZ_SECONDS,
# whichever comes first. Its log, what it finds and any crash stay in fuzz-runs/NAME of the
# build; inputs that reach new code are merged back into the kept corpus, to be committed.
function(qv_fuzzer name)
  if(NOT QV_FUZZ)
    return()
  endif()
  cmake_parse_arguments(ARG "" "SEEDS" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES} ${CMAKE_SOURCE_DIR}/cmake/sanitizer_defaults.cpp)
  qv_warnings(${name})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  set(corpus ${CMAKE_CURRENT_SOURCE_DIR}/corpus/${name})
  if(ARG_SEEDS)
    set(corpus ${ARG_SEEDS})
  endif()
  if(NOT IS_DIRECTORY ${corpus})
    message(FATAL_ERROR "The fuzz harness ${name} has no kept corpus in ${corpus}")
  endif()
  add_test(NAME ${name}
    COMMAND ${CMAKE_SOURCE_DIR}/scripts/run-fuzzer.sh $<TARGET_FILE:${name}> ${CMAKE_BINARY_DIR}/fuzz-runs/${name}
            ${QV_FUZZ_SECONDS} ${QV_FUZZ_RUNS} ${corpus})
  set_tests_properties(${name} PROPERTIES LABELS fuzz TIMEOUT 900)
endfunction()

# qv_module_contract(TARGET KIND): a shared library or plug-in that exports only its contract: the
# version script cmake/exports/KIND.map (every template plug-in shares the kind "plugin") keeps
# every other symbol local, the C++ library's template code too, and a test checks the module's
# dynamic symbols against that script.
function(qv_module_contract target kind)
  set(script ${CMAKE_SOURCE_DIR}/cmake/exports/${kind}.map)
  target_link_options(${target} PRIVATE -Wl,--version-script=${script})
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${script})
  if(QV_BUILD_TESTS AND NOT QV_FUZZ)
    add_test(NAME ${target}_exports_only_its_contract
      COMMAND ${CMAKE_COMMAND} -DMODULE=$<TARGET_FILE:${target}> -DCONTRACT=${script}
              -P ${CMAKE_SOURCE_DIR}/cmake/check_exports.cmake)
  endif()
endfunction()

# qv_bundled_themes(PLUGIN target FOLDER name THEMES theme...): theme folders beside the calling
# CMakeLists.txt that come with a plug-in. Each is copied into templates/<name> beside the
# programs, in the build tree as in an installation, whenever one of its files changes and before
# the plug-in is built (target <plug-in>_themes), and installed with the programs.
function(qv_bundled_themes)
  cmake_parse_arguments(ARG "" "PLUGIN;FOLDER" "THEMES" ${ARGN})
  include(GNUInstallDirs)
  set(folder ${CMAKE_BINARY_DIR}/bin/templates/${ARG_FOLDER})
  set(stamps "")
  foreach(theme ${ARG_THEMES})
    file(GLOB files CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${theme}/*)
    set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${theme}.copied)
    add_custom_command(OUTPUT ${stamp}
      COMMAND ${CMAKE_COMMAND} -E rm -rf ${folder}/${theme}
      COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_CURRENT_SOURCE_DIR}/${theme} ${folder}/${theme}
      COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
      DEPENDS ${files}
      COMMENT "Copying the ${ARG_FOLDER} theme ${theme}")
    list(APPEND stamps ${stamp})
    install(DIRECTORY ${theme} DESTINATION ${CMAKE_INSTALL_BINDIR}/templates/${ARG_FOLDER})
  endforeach()
  add_custom_target(${ARG_PLUGIN}_themes ALL DEPENDS ${stamps})
  add_dependencies(${ARG_PLUGIN} ${ARG_PLUGIN}_themes)
endfunction()
