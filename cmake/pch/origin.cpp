// The source of a target that exists only to build a precompiled header.
