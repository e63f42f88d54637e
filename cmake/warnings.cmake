# Warnings are errors in the project's own code (third-party headers come in as SYSTEM) when
# QINGSUO_WERROR is on: scripts/build, scripts/test and CI turn it on. A plain `cmake` leaves it
# off, so that a new compiler's false positive never stops someone from building the program.
option(QINGSUO_WERROR "Treat warnings in the project's own code as errors" OFF)

function(qingsuo_warnings target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion
    -Wnon-virtual-dtor -Wold-style-cast -Woverloaded-virtual)
  if(QINGSUO_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
    # GCC's flow analysis misfires under sanitizer instrumentation (inside std::function and
    # <regex>); there the warning stays a warning.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND (QINGSUO_ASAN OR QINGSUO_TSAN))
      target_compile_options(${target} PRIVATE -Wno-error=maybe-uninitialized)
    endif()
  endif()
endfunction()
