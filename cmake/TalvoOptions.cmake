# Compiler settings shared by every target of the project.

find_program(TALVO_CCACHE ccache)
if(TALVO_CCACHE)
  set(CMAKE_C_COMPILER_LAUNCHER ${TALVO_CCACHE})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${TALVO_CCACHE})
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
