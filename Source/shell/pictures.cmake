# The list of every picture the panel draws, shared by the picture maker, the code that
# loads pictures and the tests. Plain C++: the maker's list needs no GUI framework.
add_library(panel_pictures STATIC ${CMAKE_CURRENT_LIST_DIR}/PictureManifest.cpp)
target_include_directories(panel_pictures PUBLIC ${CMAKE_SOURCE_DIR}/Source)
panel_warnings(panel_pictures)
