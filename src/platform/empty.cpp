// Placeholder unit for folders that have no code yet.
