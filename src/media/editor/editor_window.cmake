# The stage editor's window (src/media/editor/): Dear ImGui from Debian's
# libimgui-dev, whose library holds the SDL2 platform backend, while the
# SDL_Renderer backend ships as a source file in the package's examples.
pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui stb)
find_file(IMGUI_SDL_RENDERER_BACKEND imgui_impl_sdlrenderer.cpp
  PATHS /usr/share/doc/libimgui-dev/examples/backends NO_DEFAULT_PATH REQUIRED)
find_path(IMGUI_BACKEND_HEADERS imgui_impl_sdlrenderer.h PATHS /usr/include/imgui/backends REQUIRED)

# Third-party source: built with its own (no) warnings, outside the project's flags.
add_library(imgui_sdl_renderer STATIC ${IMGUI_SDL_RENDERER_BACKEND})
target_compile_options(imgui_sdl_renderer PRIVATE -w)
target_include_directories(imgui_sdl_renderer SYSTEM PUBLIC ${IMGUI_BACKEND_HEADERS})
target_link_libraries(imgui_sdl_renderer PUBLIC PkgConfig::IMGUI PkgConfig::SDL2)

file(GLOB EDITOR_WINDOW_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/media/editor/*.cpp)
add_library(porunka_editor_window STATIC ${EDITOR_WINDOW_SOURCES})
target_link_libraries(porunka_editor_window PUBLIC porunka_game imgui_sdl_renderer)
target_link_libraries(porunka_editor_window PRIVATE porunka_source_warnings)
