# Warnings in the project's own code are errors; JUCE's headers come in as system headers.
function(panel_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wshadow -Wnon-virtual-dtor -Werror)
endfunction()
