// Every fuzz target, one line each: VITRINE_FUZZ_TARGET(name) stands for
// targets/name.cpp, which defines fuzz::name. The build makes one fuzzer per
// line (fuzz_name); the replay test and the corpus maker go through the list.
VITRINE_FUZZ_TARGET(screen_file_reader)
VITRINE_FUZZ_TARGET(screen_decoder)
VITRINE_FUZZ_TARGET(options)
VITRINE_FUZZ_TARGET(import_ansi)
VITRINE_FUZZ_TARGET(import_bin)
VITRINE_FUZZ_TARGET(import_raw)
VITRINE_FUZZ_TARGET(import_xbin)
VITRINE_FUZZ_TARGET(import_adf)
VITRINE_FUZZ_TARGET(import_pcboard)
VITRINE_FUZZ_TARGET(import_tundra)
VITRINE_FUZZ_TARGET(import_idf)
VITRINE_FUZZ_TARGET(import_png)
VITRINE_FUZZ_TARGET(import_psf)
VITRINE_FUZZ_TARGET(import_detected)
VITRINE_FUZZ_TARGET(whole_run)
VITRINE_FUZZ_TARGET(png_encoder)
