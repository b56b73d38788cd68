# Compiler settings shared by every target of the project.

find_program(TALVO_CCACHE ccache)
if(TALVO_CCACHE)
  # The tests share a precompiled header: ccache caches what includes it only
  # when it may ignore the header's defines and its file times.
  set(TALVO_CCACHE_LAUNCHER env CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${TALVO_CCACHE})
  set(CMAKE_C_COMPILER_LAUNCHER ${TALVO_CCACHE_LAUNCHER})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${TALVO_CCACHE_LAUNCHER})
  # The compiler's working folder enters ccache's hash when debugging
  # information is written: mapped to "." it is the same in every checkout,
  # so a second clone of the project takes its objects from the cache.
  add_compile_options(-fdebug-prefix-map=${CMAKE_SOURCE_DIR}=.)
endif()

add_compile_options(-Wall -Wextra)

if(TALVO_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
