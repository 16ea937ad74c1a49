# The warnings every target of ours is built with. SNOWLARK_WERROR (CI turns it on) makes each of
# them an error, so that the build stays free of them.
option(SNOWLARK_WERROR "Treat compiler warnings as errors" OFF)

function(snowlark_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow=local -Wnon-virtual-dtor)
  if(SNOWLARK_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
