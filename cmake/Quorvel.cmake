# quorvel_check_layer(<name> <deps...>): stops the configure step when the library of a layer
# folder links a library of a later layer, or one of no layer (tools/ lie above them all).
# Libraries are named qv_<folder>[_<part>]; other dependencies (system packages) pass.
function(quorvel_check_layer name)
  set(layers platform foundation tmg sitedef narrative templating media pages charts items sitebuild publish ui checker)
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  string(REGEX REPLACE "/.*" "" folder "${folder}")
  list(FIND layers "${folder}" own)
  if(own EQUAL -1)
    return()
  endif()
  foreach(dep IN LISTS ARGN)
    if(dep MATCHES "^qv_([a-z]+)")
      list(FIND layers "${CMAKE_MATCH_1}" layer)
      if(layer EQUAL -1 OR layer GREATER own)
        message(FATAL_ERROR "${name} (${folder}/) links ${dep}, which is not in its layer "
                            "or a lower one")
      endif()
    endif()
  endforeach()
endfunction()

# quorvel_library(<name> SOURCES <files...> DEPS <public deps...> [PRIVATE_DEPS <deps...>])
# One static library per subsystem folder; DEPS is its place in the layering, which
# quorvel_check_layer enforces.
function(quorvel_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  quorvel_check_layer(${name} ${ARG_DEPS} ${ARG_PRIVATE_DEPS})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
endfunction()

# quorvel_test(<name> SOURCES <files...> DEPS <libraries...>)
# A GoogleTest program run by CTest; QV_SOURCE_DIR points at the repository for fixtures,
# QV_TEST_DIR at the program's own source folder, which holds its golden files in golden/.
function(quorvel_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;SHARED_SUITES" ${ARGN})
  find_package(GTest REQUIRED)
  include(GoogleTest)
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE QV_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                                             QV_BINARY_DIR="${PROJECT_BINARY_DIR}"
                                             QV_TEST_DIR="${CMAKE_CURRENT_SOURCE_DIR}")
  # Every test runs in a process of its own, but the suites in SHARED_SUITES build one site for
  # all their tests: each runs as one test, in one process.
  set(filter "*")
  if(ARG_SHARED_SUITES)
    list(JOIN ARG_SHARED_SUITES ".*:" shared)
    set(filter "-${shared}.*")
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
                       TEST_FILTER "${filter}")
  foreach(suite IN LISTS ARG_SHARED_SUITES)
    add_test(NAME ${suite} COMMAND ${name} --gtest_filter=${suite}.*
             WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  endforeach()
endfunction()

# quorvel_bench(<name> SOURCES <files...> DEPS <libraries...>): a Google Benchmark program.
function(quorvel_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  find_package(benchmark REQUIRED)
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark)
  target_compile_definitions(${name} PRIVATE QV_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                                             QV_BINARY_DIR="${PROJECT_BINARY_DIR}")
endfunction()

# quorvel_fuzz(<name> SOURCES <files...> DEPS <libraries...>): a libFuzzer target (clang only,
# configured with -DQUORVEL_FUZZ=ON; see tools/fuzz.sh).
function(quorvel_fuzz name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
endfunction()

# quorvel_program(<target>): one of the programs. The build folder holds them as an installed
# prefix does, in bin/ with the program data in share/quorvel/, since each program finds the
# others and the data from the folder it runs in.
function(quorvel_program target)
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
  add_dependencies(${target} qv_program_data)
  install(TARGETS ${target} RUNTIME DESTINATION bin)
endfunction()
