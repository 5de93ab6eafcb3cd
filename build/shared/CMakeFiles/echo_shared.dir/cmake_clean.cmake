file(REMOVE_RECURSE
  "CMakeFiles/echo_shared.dir/config.cpp.o"
  "CMakeFiles/echo_shared.dir/config.cpp.o.d"
  "CMakeFiles/echo_shared.dir/console.cpp.o"
  "CMakeFiles/echo_shared.dir/console.cpp.o.d"
  "CMakeFiles/echo_shared.dir/files.cpp.o"
  "CMakeFiles/echo_shared.dir/files.cpp.o.d"
  "CMakeFiles/echo_shared.dir/map_layout.cpp.o"
  "CMakeFiles/echo_shared.dir/map_layout.cpp.o.d"
  "CMakeFiles/echo_shared.dir/retrace.cpp.o"
  "CMakeFiles/echo_shared.dir/retrace.cpp.o.d"
  "CMakeFiles/echo_shared.dir/run_time_error.cpp.o"
  "CMakeFiles/echo_shared.dir/run_time_error.cpp.o.d"
  "libecho_shared.a"
  "libecho_shared.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/echo_shared.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
