# Writes the site's service worker: cmake -DSITE_DIR=DIR -DTEMPLATE=FILE -P
# service_worker.cmake. Every file of the site (but the worker itself) goes
# into its list with its SHA-256; the build's id is the hash of that list, so
# any change to any file makes a new worker, and a new cache.
file(GLOB names RELATIVE ${SITE_DIR} ${SITE_DIR}/*)
list(SORT names)
set(listing "")
set(entries "")
foreach(name ${names})
  if(name STREQUAL "sw.js" OR IS_DIRECTORY ${SITE_DIR}/${name})
    continue()
  endif()
  file(SHA256 ${SITE_DIR}/${name} hash)
  string(APPEND listing "${name} ${hash}\n")
  if(NOT entries STREQUAL "")
    string(APPEND entries ",\n")
  endif()
  string(APPEND entries "  \"${name}\": \"${hash}\"")
endforeach()
string(SHA256 build_hash "${listing}")
string(SUBSTRING ${build_hash} 0 16 BUILD_ID)
set(SITE_FILES "{\n${entries},\n}")
string(REPLACE ",\n}" "\n}" SITE_FILES "${SITE_FILES}")
configure_file(${TEMPLATE} ${SITE_DIR}/sw.js @ONLY)
