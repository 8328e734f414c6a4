# Publishes the compiled class as DeltaParser when the namespace loads.
loadModule("delta_module", TRUE)
