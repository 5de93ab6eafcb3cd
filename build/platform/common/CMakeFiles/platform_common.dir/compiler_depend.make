# Empty compiler generated dependencies file for platform_common.
# This may be replaced when dependencies are built.
