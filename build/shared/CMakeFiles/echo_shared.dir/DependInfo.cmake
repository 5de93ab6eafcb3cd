
# Consider dependencies only in project.
set(CMAKE_DEPENDS_IN_PROJECT_ONLY OFF)

# The set of languages for which implicit dependencies are needed:
set(CMAKE_DEPENDS_LANGUAGES
  )

# The set of dependency files which are needed:
set(CMAKE_DEPENDS_DEPENDENCY_FILES
  "/work/main/shared/config.cpp" "shared/CMakeFiles/echo_shared.dir/config.cpp.o" "gcc" "shared/CMakeFiles/echo_shared.dir/config.cpp.o.d"
  "/work/main/shared/console.cpp" "shared/CMakeFiles/echo_shared.dir/console.cpp.o" "gcc" "shared/CMakeFiles/echo_shared.dir/console.cpp.o.d"
  "/work/main/shared/files.cpp" "shared/CMakeFiles/echo_shared.dir/files.cpp.o" "gcc" "shared/CMakeFiles/echo_shared.dir/files.cpp.o.d"
  "/work/main/shared/map_layout.cpp" "shared/CMakeFiles/echo_shared.dir/map_layout.cpp.o" "gcc" "shared/CMakeFiles/echo_shared.dir/map_layout.cpp.o.d"
  "/work/main/shared/retrace.cpp" "shared/CMakeFiles/echo_shared.dir/retrace.cpp.o" "gcc" "shared/CMakeFiles/echo_shared.dir/retrace.cpp.o.d"
  "/work/main/shared/run_time_error.cpp" "shared/CMakeFiles/echo_shared.dir/run_time_error.cpp.o" "gcc" "shared/CMakeFiles/echo_shared.dir/run_time_error.cpp.o.d"
  )

# Targets to which this target links.
set(CMAKE_TARGET_LINKED_INFO_FILES
  )

# Fortran module output directory.
set(CMAKE_Fortran_TARGET_MODULE_DIR "")
