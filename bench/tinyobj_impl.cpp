// tinyobjloader's implementation, compiled here with the same compiler and flags as our reader
// so that the comparison measures the two parsers, not two builds. (Debian also ships it as
// libtinyobjloader.so, built with the distribution's -O2.)
#define TINYOBJLOADER_IMPLEMENTATION
#include <tiny_obj_loader.h>
