/* Main linker script of a C macro. The memory regions come from
   pic32procdefs.ld, which the loader writes from the controller's reply
   before each build. Everything the controller loads lies in program
   memory, entry first, so the image starts at the program origin and has
   no gap; data memory is filled by the start-up code. */
OUTPUT_FORMAT("elf32-tradlittlemips")
OUTPUT_ARCH(mips)
ENTRY(_macro_start)

INCLUDE pic32procdefs.ld

/* Named segments keep the ELF headers out of the loadable program memory. */
PHDRS
{
  program PT_LOAD;
  initialised_data PT_LOAD;
  uninitialised_data PT_LOAD;
}

SECTIONS
{
  .text :
  {
    KEEP(*(.macro_entry))
    *(.text .text.*)
  } > kseg0_program_mem :program

  .rodata :
  {
    KEEP(*(.macro_signature))
    *(.rodata .rodata.* .rodata1)
    . = ALIGN(4);
  } > kseg0_program_mem

  .data :
  {
    . = ALIGN(4);
    _data_start = .;
    *(.data .data.* .sdata .sdata.*)
    . = ALIGN(4);
    _data_end = .;
  } > kseg1_data_mem AT > kseg0_program_mem :initialised_data
  _data_load = LOADADDR(.data);

  .bss (NOLOAD) :
  {
    . = ALIGN(4);
    _bss_start = .;
    *(.bss .bss.* .sbss .sbss.* COMMON)
    . = ALIGN(4);
    _bss_end = .;
  } > kseg1_data_mem AT > kseg1_data_mem :uninitialised_data

  /* Debug information stays in the ELF for the debugger; it is never loaded. */
  .debug_info 0 : { *(.debug_info) }
  .debug_abbrev 0 : { *(.debug_abbrev) }
  .debug_line 0 : { *(.debug_line) }
  .debug_line_str 0 : { *(.debug_line_str) }
  .debug_str 0 : { *(.debug_str) }
  .debug_aranges 0 : { *(.debug_aranges) }
  .debug_frame 0 : { *(.debug_frame) }
  .debug_loclists 0 : { *(.debug_loclists) }
  .debug_rnglists 0 : { *(.debug_rnglists) }

  /* Host ABI records that would otherwise land in program memory. */
  /DISCARD/ :
  {
    *(.reginfo) *(.MIPS.abiflags) *(.pdr) *(.comment) *(.gnu.attributes)
    *(.note.GNU-stack) *(.mdebug.*) *(.rel.dyn)
  }
}
