# One interface target carries the language level, warnings, Qt's safety defines and the
# sanitizers; every target of the project links it.
add_library(tolvi_config INTERFACE)
target_compile_features(tolvi_config INTERFACE cxx_std_20)
target_compile_options(tolvi_config INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wold-style-cast)
target_compile_definitions(tolvi_config INTERFACE
  QT_NO_CAST_FROM_ASCII
  QT_NO_NARROWING_CONVERSIONS_IN_CONNECT
  QT_NO_KEYWORDS)
if(TOLVI_SANITIZE)
  target_compile_options(tolvi_config INTERFACE
    -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  target_link_options(tolvi_config INTERFACE -fsanitize=address,undefined)
endif()
if(TOLVI_FUZZ)
  # Every library is instrumented for libFuzzer; the targets link its main themselves.
  target_compile_options(tolvi_config INTERFACE
    -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
    -fno-omit-frame-pointer)
  target_link_options(tolvi_config INTERFACE -fsanitize=address,undefined)
endif()
