# Empty dependencies file for game_logic.
# This may be replaced when dependencies are built.
