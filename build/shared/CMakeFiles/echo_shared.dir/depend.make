# Empty dependencies file for echo_shared.
# This may be replaced when dependencies are built.
