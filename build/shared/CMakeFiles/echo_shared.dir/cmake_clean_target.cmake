file(REMOVE_RECURSE
  "libecho_shared.a"
)
