# One interface target carries the language level, warnings and sanitizers for every target.
add_library(kasaneru_options INTERFACE)
target_compile_features(kasaneru_options INTERFACE cxx_std_20)
target_compile_options(kasaneru_options INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast -Wcast-align
  -Woverloaded-virtual -Wimplicit-fallthrough -Wformat=2
  # The locale's own short date (%x) is wanted where the user sees dates.
  -Wno-format-y2k)
target_compile_definitions(kasaneru_options INTERFACE _FILE_OFFSET_BITS=64)
if(KASANERU_WERROR)
  target_compile_options(kasaneru_options INTERFACE -Werror)
endif()
if(KASANERU_SANITIZE)
  target_compile_options(kasaneru_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer)
  target_link_options(kasaneru_options INTERFACE -fsanitize=address,undefined)
endif()
