/* Entry of a C macro. The firmware calls it as a function, with the stack
   at the top of the macro's data memory; it fills the data memory and runs
   the macro through the companion code, then returns main's value to the
   firmware in $v0. */
    .set    noreorder
    .section .macro_entry, "ax", @progbits
    .globl  _macro_start
    .type   _macro_start, @function
    .ent    _macro_start
_macro_start:
    addiu   $sp, $sp, -8
    sw      $ra, 4($sp)

    /* Initial values of .data are stored in program memory right after the code. */
    la      $t0, _data_load
    la      $t1, _data_start
    la      $t2, _data_end
copy_data:
    beq     $t1, $t2, clear_bss
    nop
    lw      $t3, 0($t0)
    addiu   $t0, $t0, 4
    sw      $t3, 0($t1)
    b       copy_data
    addiu   $t1, $t1, 4

clear_bss:
    la      $t1, _bss_start
    la      $t2, _bss_end
clear_word:
    beq     $t1, $t2, run_macro
    nop
    sw      $zero, 0($t1)
    b       clear_word
    addiu   $t1, $t1, 4

run_macro:
    jal     ZarvoRunMacro
    nop
    lw      $ra, 4($sp)
    jr      $ra
    addiu   $sp, $sp, 8
    .end    _macro_start
    .size   _macro_start, . - _macro_start
