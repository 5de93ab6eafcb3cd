
# Consider dependencies only in project.
set(CMAKE_DEPENDS_IN_PROJECT_ONLY OFF)

# The set of languages for which implicit dependencies are needed:
set(CMAKE_DEPENDS_LANGUAGES
  )

# The set of dependency files which are needed:
set(CMAKE_DEPENDS_DEPENDENCY_FILES
  "/work/main/platform/common/cp852.cpp" "platform/common/CMakeFiles/platform_common.dir/cp852.cpp.o" "gcc" "platform/common/CMakeFiles/platform_common.dir/cp852.cpp.o.d"
  "/work/main/platform/common/dac.cpp" "platform/common/CMakeFiles/platform_common.dir/dac.cpp.o" "gcc" "platform/common/CMakeFiles/platform_common.dir/dac.cpp.o.d"
  "/work/main/platform/common/text_dump.cpp" "platform/common/CMakeFiles/platform_common.dir/text_dump.cpp.o" "gcc" "platform/common/CMakeFiles/platform_common.dir/text_dump.cpp.o.d"
  )

# Targets to which this target links.
set(CMAKE_TARGET_LINKED_INFO_FILES
  )

# Fortran module output directory.
set(CMAKE_Fortran_TARGET_MODULE_DIR "")
