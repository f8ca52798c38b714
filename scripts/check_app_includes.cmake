# Fails when a file outside the program's wiring includes a header of app/: the layers
# below it (and their tests, benches and fuzz targets) must not reach up. Only app/ itself
# and the program's own tests (tests/app/, tests/app_core/) may.
#   cmake -DROOT=<checkout> -P scripts/check_app_includes.cmake
if(NOT ROOT)
  message(FATAL_ERROR "ROOT is not set")
endif()
set(folders foundation raster document filters fileformats toolkit editor settings frame panels
            filterui presets dialogs browser batch resources bench fuzz tests)
set(found "")
foreach(folder IN LISTS folders)
  file(GLOB_RECURSE files ${ROOT}/${folder}/*.h ${ROOT}/${folder}/*.cpp ${ROOT}/${folder}/*.c
                          ${ROOT}/${folder}/*.rc)
  foreach(file IN LISTS files)
    file(RELATIVE_PATH rel ${ROOT} ${file})
    if(rel MATCHES "^tests/(app|app_core)/")
      continue()
    endif()
    file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]app/")
    foreach(line IN LISTS lines)
      string(STRIP "${line}" line)
      list(APPEND found "${rel}: ${line}")
    endforeach()
  endforeach()
endforeach()
if(found)
  list(JOIN found "\n  " text)
  message(FATAL_ERROR "Includes of app/ from below it:\n  ${text}")
endif()
