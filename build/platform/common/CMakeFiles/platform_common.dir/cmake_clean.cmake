file(REMOVE_RECURSE
  "CMakeFiles/platform_common.dir/cp852.cpp.o"
  "CMakeFiles/platform_common.dir/cp852.cpp.o.d"
  "CMakeFiles/platform_common.dir/dac.cpp.o"
  "CMakeFiles/platform_common.dir/dac.cpp.o.d"
  "CMakeFiles/platform_common.dir/text_dump.cpp.o"
  "CMakeFiles/platform_common.dir/text_dump.cpp.o.d"
  "libplatform_common.a"
  "libplatform_common.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/platform_common.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
