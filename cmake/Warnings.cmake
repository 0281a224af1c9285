# Our own code builds clean with these; third-party headers come in as system includes.
function(tracora_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow=local -Wno-missing-field-initializers)
endfunction()

# Shared data the tests read from: ../shared/data/traces beside the checkout.
set(TRACORA_SHARED_TRACES "${CMAKE_SOURCE_DIR}/../shared/data/traces" CACHE PATH "Folder of the real trace files used by tests")
