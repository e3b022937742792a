# The browser build, configured with emcmake (scripts/web.sh does it all):
#   roomclean-node.js   the headless harness for node, whose traces must be
#                       the native harness's, byte for byte
#   site/               the page: roomclean.js/.wasm with the browser face,
#                       index.html and everything it loads
# Debian's emscripten 3.1.6 (clang 14, libc++ 13): pugixml is compiled from
# Debian's source package (ROOMCLEAN_PUGIXML_SOURCE), stb's headers are used
# as Debian installs them.

set(ROOMCLEAN_PUGIXML_SOURCE "" CACHE PATH "pugixml's src/ folder, unpacked from Debian's source package")
set(ROOMCLEAN_STB_INCLUDE /usr/include/stb CACHE PATH "stb's headers (Debian's libstb-dev)")
if(NOT EXISTS ${ROOMCLEAN_PUGIXML_SOURCE}/pugixml.cpp)
  message(FATAL_ERROR "ROOMCLEAN_PUGIXML_SOURCE must name pugixml's src/ folder (scripts/web.sh fetches it)")
endif()
if(NOT EXISTS ${ROOMCLEAN_STB_INCLUDE}/stb_image.h)
  message(FATAL_ERROR "no stb_image.h in ${ROOMCLEAN_STB_INCLUDE} (apt-get install libstb-dev)")
endif()
find_program(ROOMCLEAN_NODE node REQUIRED)

# The whole program is optimised across files at link time.
add_compile_options(-flto -Wno-deprecated-experimental-coroutine)
add_link_options(-flto)
# libc++ 13 has <coroutine> only as <experimental/coroutine>: a stand-in.
include_directories(BEFORE SYSTEM ${CMAKE_CURRENT_LIST_DIR}/compat)
# clang 14 crashes splitting some coroutines above -O1.
foreach(src ${PLAYERS_SOURCES})
  file(STRINGS ${src} awaits REGEX "co_await" LIMIT_COUNT 1)
  if(awaits)
    set_source_files_properties(${src} PROPERTIES COMPILE_OPTIONS -O1)
  endif()
endforeach()

add_library(pugixml STATIC ${ROOMCLEAN_PUGIXML_SOURCE}/pugixml.cpp)
target_include_directories(pugixml SYSTEM PUBLIC ${ROOMCLEAN_PUGIXML_SOURCE})
target_compile_options(pugixml PRIVATE -w)

add_library(engine STATIC ${ENGINE_SOURCES})
target_include_directories(engine PUBLIC ${CMAKE_SOURCE_DIR})
target_include_directories(engine SYSTEM PRIVATE ${ROOMCLEAN_STB_INCLUDE})
target_link_libraries(engine PRIVATE pugixml)
add_library(engine_run STATIC ${ENGINE_RUN_SOURCES})
target_link_libraries(engine_run PUBLIC engine)
add_library(game STATIC ${GAME_SOURCES})
target_link_libraries(game PUBLIC engine)
add_library(players STATIC ${PLAYERS_SOURCES})
target_link_libraries(players PUBLIC game engine_run)
add_library(app STATIC ${APP_SOURCES})
target_include_directories(app PUBLIC ${CMAKE_BINARY_DIR}/generated)
target_link_libraries(app PUBLIC players game)

set(ROOMCLEAN_INSTALLED_RESOURCES ../share/roomclean/resources)
configure_file(${CMAKE_SOURCE_DIR}/app/build_config.h.in ${CMAKE_BINARY_DIR}/generated/app/build_config.h @ONLY)

# ---- the harness for node ----
# The native harness and command line, without a window or a renderer.
file(GLOB ENGINE_HEADLESS_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/engine/headless/*.cpp)
file(GLOB ENGINE_NATIVE_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/engine/native/*.cpp)
file(GLOB ENGINE_WEB_NODE_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/engine/web/node/*.cpp)
add_executable(roomclean-node app/node_main.cpp ${ENGINE_HEADLESS_SOURCES} ${ENGINE_NATIVE_SOURCES}
                              ${ENGINE_WEB_NODE_SOURCES})
target_link_libraries(roomclean-node PRIVATE app engine_run)
# The real file system, the process's exit status, and memory as it needs.
target_link_options(roomclean-node PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1
                    -sALLOW_MEMORY_GROWTH=1)

# ---- the browser face ----
file(GLOB ENGINE_WEB_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/engine/web/*.cpp)
add_executable(roomclean-web app/web_main.cpp ${ENGINE_WEB_SOURCES})
target_link_libraries(roomclean-web PRIVATE app engine_run)
set(ROOMCLEAN_SITE ${CMAKE_BINARY_DIR}/site)
set_target_properties(roomclean-web PROPERTIES OUTPUT_NAME roomclean RUNTIME_OUTPUT_DIRECTORY ${ROOMCLEAN_SITE})
# Asyncify lets a room's scene wait, within the frame that asked for it, for
# its files to arrive (engine/web/files.h); the page drives the frames.
target_link_options(roomclean-web PRIVATE
  -sENVIRONMENT=web -sMODULARIZE=1 -sEXPORT_NAME=RoomClean
  -sASYNCIFY=1 -sASYNCIFY_STACK_SIZE=131072
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=33554432
  -sMIN_WEBGL_VERSION=1 -sMAX_WEBGL_VERSION=2
  -sEXPORTED_FUNCTIONS=_main,_malloc,_free,_roomclean_launched,_roomclean_frame,_roomclean_frames,_roomclean_costs,_roomclean_picture_bytes,_roomclean_pictures_uploaded,_roomclean_exit_status
  -sEXPORTED_RUNTIME_METHODS=ccall,FS,HEAPF64,HEAPU8,UTF8ToString,addRunDependency,removeRunDependency
  -sDYNAMIC_EXECUTION=0)

# ---- the site ----
# index.html and what it loads, the resources under assets/, the icons, and
# files.json: every file's size and which files each screen opens, found by
# playing the autoplay through the node harness.
file(GLOB ROOMCLEAN_PAGE_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/engine/web/page/*)
file(GLOB_RECURSE ROOMCLEAN_RESOURCE_FILES CONFIGURE_DEPENDS ${ROOMCLEAN_RESOURCES}/*)
set(ROOMCLEAN_ICONS ${CMAKE_SOURCE_DIR}/packaging/icons/hicolor)
add_custom_command(
  OUTPUT ${ROOMCLEAN_SITE}/files.json ${ROOMCLEAN_SITE}/sw.js ${ROOMCLEAN_SITE}/index.html
  COMMAND ${ROOMCLEAN_NODE} ${CMAKE_SOURCE_DIR}/engine/web/tools/make_site.mjs
          --harness $<TARGET_FILE:roomclean-node> --resources ${ROOMCLEAN_RESOURCES}
          --page ${CMAKE_SOURCE_DIR}/engine/web/page --icons ${ROOMCLEAN_ICONS}
          --engine $<TARGET_FILE_DIR:roomclean-web>/roomclean.wasm --site ${ROOMCLEAN_SITE}
  DEPENDS roomclean-node roomclean-web ${ROOMCLEAN_PAGE_FILES} ${ROOMCLEAN_RESOURCE_FILES}
          ${CMAKE_SOURCE_DIR}/engine/web/tools/make_site.mjs ${CMAKE_SOURCE_DIR}/engine/web/tools/track_opens.cjs
  COMMENT "Laying out the site in ${ROOMCLEAN_SITE}")
add_custom_target(site ALL DEPENDS ${ROOMCLEAN_SITE}/files.json)
