# Publishes the compiled class as DeltaParser when the namespace loads. The
# NULL binding is replaced then; it lets a loader that sets up the exports
# before the load actions run (pkgload) find the exported name.
DeltaParser <- NULL
loadModule("delta_module", TRUE)
