# Included into the release's builds (CMAKE_PROJECT_INCLUDE, from quelmar.sh release), which come
# from an export of the commit in a temporary folder: no path of it may reach a file made, or two
# builds of one commit differ. The build folders lie inside the source folder, so that one map
# covers both (__FILE__ in asserts, debug information before it is stripped, the build ID over it).
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  add_compile_options(-ffile-prefix-map=${CMAKE_SOURCE_DIR}=.)
endif()
