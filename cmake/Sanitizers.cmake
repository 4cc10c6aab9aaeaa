# With CAKEDOCK_SANITIZE every target is built with ASan + UBSan, halting on the first report.
if(CAKEDOCK_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined -fno-sanitize-recover=all)
endif()
