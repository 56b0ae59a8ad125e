// Placeholder so that a floor with no sources yet still forms a library.
