# The assembly: the skid's instances of the plate and of the pump in the database, each a row of
# VLKCON.$EXT of type VLKASS that names the assembly ($COID), the instance ($COMPID) and the part
# it places ($COID_REF), with its placement: the rows of a 3 x 3 matrix, then the translation.
# The plate lies on the skid moved by (50, 25, 0); the pump stands a quarter turn about Z at
# (250, 40, 10).
EXECUTE IMMEDIATE INSERT INTO VLKCON.$EXT ($COID, $COMPID, $COID_REF, $CONAME, $TYPE, C_VERSION,
  C_MAT01, C_MAT02, C_MAT03, C_MAT04, C_MAT05, C_MAT06, C_MAT07, C_MAT08, C_MAT09, C_MAT10, C_MAT11, C_MAT12)
  SELECT a.$COID, X'504C415445303120', p.$COID, 'VLKCON.PART_LIST', 'VLKASS', 0,
  1, 0, 0, 0, 1, 0, 0, 0, 1, 50, 25, 0
  FROM VLKCON.PART_LIST a, VLKCON.PART_LIST p WHERE a.S_PART_NUMBER = 'SKID' AND p.S_PART_NUMBER = 'PLATE' ;;
EXECUTE IMMEDIATE INSERT INTO VLKCON.$EXT ($COID, $COMPID, $COID_REF, $CONAME, $TYPE, C_VERSION,
  C_MAT01, C_MAT02, C_MAT03, C_MAT04, C_MAT05, C_MAT06, C_MAT07, C_MAT08, C_MAT09, C_MAT10, C_MAT11, C_MAT12)
  SELECT a.$COID, X'50554D5030312020', p.$COID, 'VLKCON.PART_LIST', 'VLKASS', 0,
  0, -1, 0, 1, 0, 0, 0, 0, 1, 250, 40, 10
  FROM VLKCON.PART_LIST a, VLKCON.PART_LIST p WHERE a.S_PART_NUMBER = 'SKID' AND p.S_PART_NUMBER = 'PUMP' ;;
COMMIT WORK ;;
