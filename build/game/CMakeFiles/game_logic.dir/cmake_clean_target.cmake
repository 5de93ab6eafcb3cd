file(REMOVE_RECURSE
  "libgame_logic.a"
)
