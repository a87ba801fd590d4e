# Writes the service worker with the release's list: each cached address with the length and
# SHA-256 of its file as built, and a release name that changes whenever a file does.
#   cmake -DSITE=folder "-DFILES=./;a/;a/b.js" -DTEMPLATE=template -DOUTPUT=worker
#         -DVERSION=version -P write-service-worker.cmake
# An address ending in "/" is its folder's index.html, as a server gives it.
set(list "")
foreach(address IN LISTS FILES)
  set(file ${SITE}/${address})
  if(address MATCHES "/$" OR address STREQUAL "./")
    set(file ${file}index.html)
  endif()
  file(SIZE ${file} size)
  file(SHA256 ${file} sha256)
  if(NOT list STREQUAL "")
    string(APPEND list ",")
  endif()
  string(APPEND list "\n  [\"${address}\", ${size}, \"${sha256}\"]")
endforeach()
string(SHA256 digest "${list}")
string(SUBSTRING ${digest} 0 12 digest)
set(RELEASE "${VERSION}-${digest}")
set(SITE_FILES "${list}\n")
configure_file(${TEMPLATE} ${OUTPUT} @ONLY)
