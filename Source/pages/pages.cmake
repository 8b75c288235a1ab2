# The device session and the main panel.
add_library(panel_pages STATIC
  HardPanel.cpp
  LeftPanel.cpp
  LeftPanelControls.cpp
  LeftPanelStatus.cpp
  PanelRules.cpp
  EqLedRules.cpp
  EqPage.cpp
  LedPage.cpp)
target_link_libraries(panel_pages PUBLIC panel_looks hid_library panel_shell)
panel_warnings(panel_pages)

# Puts the main panel into the window.
add_library(panel_main_content STATIC MainPanelContent.cpp)
target_link_libraries(panel_main_content PUBLIC panel_pages)
panel_warnings(panel_main_content)
