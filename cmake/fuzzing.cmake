# In-tree fuzz targets (tests/fuzz), built only with -DQINGSUO_FUZZ=ON. They need clang's
# libFuzzer; scripts/fuzz installs clang and its runtime when missing and configures build-fuzz.
# The whole tree is then instrumented for coverage (fuzzer-no-link) and built with
# AddressSanitizer and UndefinedBehaviorSanitizer, so that the libraries a target links report
# what the fuzzer finds in them, not only the target's own file.
option(QINGSUO_FUZZ "Build the libFuzzer targets of tests/fuzz (clang only)" OFF)

if(QINGSUO_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR
      "QINGSUO_FUZZ needs clang (libFuzzer), not ${CMAKE_CXX_COMPILER_ID}: configure a fresh build folder "
      "with CC=clang CXX=clang++, or run scripts/fuzz, which installs clang when it is missing")
  endif()
  if(QINGSUO_TSAN)
    message(FATAL_ERROR "QINGSUO_FUZZ builds with AddressSanitizer, which cannot be combined with QINGSUO_TSAN")
  endif()
  include(CheckCXXSourceCompiles)
  set(CMAKE_REQUIRED_FLAGS "-fsanitize=fuzzer,address,undefined")
  set(CMAKE_REQUIRED_LINK_OPTIONS "-fsanitize=fuzzer,address,undefined")
  check_cxx_source_compiles(
    "#include <cstddef>
     #include <cstdint>
     extern \"C\" int LLVMFuzzerTestOneInput(const std::uint8_t*, std::size_t) { return 0; }"
    QINGSUO_HAVE_LIBFUZZER)
  unset(CMAKE_REQUIRED_FLAGS)
  unset(CMAKE_REQUIRED_LINK_OPTIONS)
  if(NOT QINGSUO_HAVE_LIBFUZZER)
    message(FATAL_ERROR
      "QINGSUO_FUZZ: ${CMAKE_CXX_COMPILER} cannot link -fsanitize=fuzzer; install clang's runtime "
      "(Debian: libclang-rt-dev, or libclang-rt-<version>-dev), or run scripts/fuzz")
  endif()
  if(NOT QINGSUO_ASAN)
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# qingsuo_fuzz_target(NAME SOURCES source... LINKS target...)
# One fuzz executable: its sources, the libraries it needs and libFuzzer's main.
function(qingsuo_fuzz_target name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;LINKS")
  add_executable(${name} ${arg_SOURCES})
  target_link_libraries(${name} PRIVATE ${arg_LINKS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  qingsuo_warnings(${name})
endfunction()
