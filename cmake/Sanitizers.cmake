# -DLUMAVEIL_SANITIZE=ON builds everything with AddressSanitizer and UndefinedBehaviorSanitizer, best in a
# build folder of its own. Every undefined behaviour stops the program, so a test that meets one fails; the
# programs' own defaults (platform/SanitizerDefaults.h) need no environment.
option(LUMAVEIL_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)

if(LUMAVEIL_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
