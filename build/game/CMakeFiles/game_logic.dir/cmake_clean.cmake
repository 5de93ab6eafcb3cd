file(REMOVE_RECURSE
  "libgame_logic.a"
  "libgame_logic.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang )
  include(CMakeFiles/game_logic.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
