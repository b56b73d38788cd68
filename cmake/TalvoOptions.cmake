# Compiler settings shared by every target of the project.

find_program(TALVO_CCACHE ccache)
if(TALVO_CCACHE)
  set(CMAKE_C_COMPILER_LAUNCHER ${TALVO_CCACHE})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${TALVO_CCACHE})
endif()

add_compile_options(-Wall -Wextra)

if(TALVO_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
