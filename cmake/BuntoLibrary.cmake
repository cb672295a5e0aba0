# bunto_library(NAME FOLDER): a static library of every .cpp in FOLDER.
# Pango and cairo are everyone's: slides and shaped texts are drawn with them.
function(bunto_library name folder)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  if(NOT sources)
    set(sources ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_compile_options(${name} PRIVATE -Wall -Wextra)
  target_link_libraries(${name} PUBLIC bunto_wx SQLite::SQLite3 pugixml::pugixml
                        PkgConfig::LIBZIP ZLIB::ZLIB PkgConfig::STB PkgConfig::SODIUM Threads::Threads
                        PkgConfig::PANGOCAIRO)
  # The sanitizer build (CI) compiles a folder's sources in batches of 16,
  # which spares re-reading the same headers in every file; the other builds
  # keep one file each, so an error points at its own file.
  if(BUNTO_SANITIZE)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 16)
  endif()
endfunction()
